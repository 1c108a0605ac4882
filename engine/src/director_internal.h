// What the engine's modules need from the director, beyond its public face.
#pragma once

namespace eng {
class Node;
namespace detail {

// The clock actions and timers run on, in seconds: it stands still while paused.
double tickNow();
// True for the running scene and for the outgoing scene of a transition.
bool isActiveRoot(const Node* root);

}  // namespace detail
}  // namespace eng
