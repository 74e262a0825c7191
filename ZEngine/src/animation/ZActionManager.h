// The action manager: steps the running timed actions once per frame from the application update.
// The animation subsystem grows it with action handles; until actions exist it has none to step.
#pragma once

class ZActionManager
{
public:
    static ZActionManager* Instance();

    void Update(float dt);

private:
    ZActionManager() = default;
};
