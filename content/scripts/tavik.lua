-- The demo creature's set-up. Its component makes its node black when it is added, and the renderer
-- draws the body and hair in the node's colour, so the script colours the node. On a touch screen
-- the left half of the screen is a floating stick here rather than fixed left, right and down areas.
-- When play stops it says where the creature got to (the stop then puts it back where it started).
local util = require("scripts/lib/util")

MetaData = { Name = "TavikDemo" }

local function Colour()
    local colour = ZColor.new()
    colour:Set(0.3, 0.7, 0.25, 1.0)
    mOwner:SetColor(colour)
end

function OnAdd()
    Colour()
    NotificationManager_SubscribeComponent(mSelf, "SceneStop")
end

function OnNotificationReceive(name, payload)
    local p = mOwner:GetWorldPosition()
    util.Say(string.format("creature ended at %.0f, %.0f", p.x, p.y))
end

function OnStart()
    Colour()
    local component = mOwner:GetComponent("TavikTouchControls")
    local touch = component and CastToType(component, "ZComponentTavikTouchControls")
    if touch then
        touch:GetLeftControl():SetControlMode(ZTavikInputControlMode.Touch)
    end
end
