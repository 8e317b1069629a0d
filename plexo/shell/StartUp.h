// The one start-up registration: hands the lower folders the calls they make
// upward into the program's dispatch. Called first by main, and by tests that
// start the program's windows.
#pragma once

void ConnectSubsystems();
