// The director advances every live emitter in the action phase.
#pragma once

namespace eng::detail {

// Emitters attached under an active scene advance by dt seconds, in creation order.
void updateEmitters(float dt);

}  // namespace eng::detail
