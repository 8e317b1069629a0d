// The kit's nodes made from the nodes that Open Inventor's reader built. A
// node shared through USE becomes one kit node.
#pragma once

class QvNode;
class SoNode;

QvNode* qv_from_inventor(SoNode* node);
