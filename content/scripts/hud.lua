-- The HUD canvas's listener: a collected star ("Demo:StarCollected", posted by scripts/pickup.lua)
-- goes onto the counter that scripts/lib/hud.lua keeps.
local hud = require("scripts/lib/hud")

MetaData = { Name = "HudStars" }

function OnAdd()
    NotificationManager_SubscribeComponent(mSelf, "Demo:StarCollected")
end

function OnNotificationReceive(name, payload)
    if name == "Demo:StarCollected" and IsSceneStarted() then
        hud.StarCollected()
    end
end
