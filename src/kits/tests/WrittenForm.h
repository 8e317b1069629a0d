// A node as the scene library writes it, in text or in binary.
#pragma once

#include <string>

class SoNode;

std::string writtenForm(SoNode* node, bool binary = false);
