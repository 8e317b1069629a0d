// The support contact and the help text of the support tool.
#pragma once

extern const char* const yqcSupportContact;  // shown in the window
extern const char* const yqcSupportAddress;  // the default e-mail address
extern const char* const yqcSupportHelpText;
