#ifndef TVELAACTIVATION_H
#define TVELAACTIVATION_H

#include <functional>

class QAction;

// The activation switch that interactors, renderer decorators and render widgets
// share. Internal.
class TVelaActivation
{
public:
    TVelaActivation() = delete;

    // When `activated` differs from `state`: the debug line "<where>(): <kind> '<action
    // text>' activated = <0|1>", then hook(activated) (the owner's on or off handler),
    // then the new state is stored and true returned, so the owner emits its signal.
    // Nothing happens and false is returned when the state does not change.
    static bool change(bool& state, bool activated, const char* where, const char* kind,
                       const QAction* action, const std::function<void(bool)>& hook);
};

#endif
