// Every field of every node under a root, kits' parts included, as text in
// search order: two scenes whose texts are equal hold the same values.
#pragma once

#include <string>

class SoNode;

std::string allKitFields(SoNode* root);
