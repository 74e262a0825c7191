-- A star to collect: the creature's sensor touching the star's collision trigger takes it once. It
-- hides, and the level hears of it through the "Demo:StarCollected" notification (the HUD counts).
-- Play stopping puts it back.
local util = require("scripts/lib/util")

MetaData = { Name = "Pickup" }

local taken = false

function OnStart()
    taken = false
end

function OnStop()
    if taken then
        mOwner:SetVisible(true)
    end
    taken = false
end

function OnCollision(state, other)
    if taken or state ~= "Begin" or other:GetName() ~= "sensor" then
        return
    end
    taken = true
    mOwner:SetVisible(false)
    util.Say("Star collected: " .. mOwner:GetName())
    NotificationManager_Notify("Demo:StarCollected", Any.new(mOwner:GetName()))
end
