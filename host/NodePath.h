#pragma once
// Reaching a node from the running scene by a '/'-separated path, as the script's tap-node does. Each step is
// a tag (the first child with that tag, in child order) or "#i" (the i-th child counted from 0, in the order
// the scene dump lists children): "2/#0" is the first child of the scene's child tagged 2.

#include <string>

namespace engine {
class Node;
}

namespace host {

// Checks the path's form only. Empty when it is fine, else what is wrong.
std::string checkNodePath(const std::string& path);
// The node, or null with `error` saying which step failed.
engine::Node* findNodeByPath(engine::Node* root, const std::string& path, std::string& error);

}  // namespace host
