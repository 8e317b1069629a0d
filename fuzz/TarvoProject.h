// Tarvo's managers on a new project of its own in the fuzz scratch folder,
// as the program has them after its start, without windows: for targets
// whose readers are reached through a tool.
#pragma once

class YqmProjectMgr;

namespace fuzzing {

// Started once; later calls give the same manager.
YqmProjectMgr* tarvoProject();

}  // namespace fuzzing
