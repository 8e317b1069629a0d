// Inline images that VRML 1.0 cannot hold as Inventor would write them.
#pragma once

#include <string>

class SoNode;

// Why an image field of a node under root cannot be written faithfully as
// VRML 1.0 (sides below zero, which Inventor writes as unsigned numbers;
// other than 1 to 4 components, of which Inventor keeps what an int holds),
// naming the node; empty when every image can be.
std::string unwritableImage(SoNode* root);
