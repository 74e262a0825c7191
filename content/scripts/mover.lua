-- Moves its node to and fro above the ground. Space turns it round; a notification it schedules
-- for itself half a second after the start makes it spin.
local util = require("scripts/lib/util")

MetaData = { Name = "Mover" }
Properties = {
    speed = Any.new(60.0),
    range = Any.new(240.0),
    homeX = Any.new(0.0),
    homeY = Any.new(0.0),
}

local travelled = 0
local direction = 1
local spin = 0

function OnAdd()
    NotificationManager_SubscribeComponent(mSelf, "Demo:Ping")
end

function OnStart()
    util.Say(mSelf:GetScriptName() .. " started on " .. mOwner:GetName())
    ZUtils_ScheduleOnce(function() NotificationManager_Notify("Demo:Ping", Any.new("spin")) end, 500)
end

function OnUpdate(dt)
    travelled = travelled + direction * Properties.speed:Get("float") * dt
    local range = Properties.range:Get("float")
    local x = Properties.homeX:Get("float") + util.PingPong(travelled, range)
    mOwner:SetPositionXY(x, Properties.homeY:Get("float"))
    mOwner:SetRotation(mOwner:GetRotation() + spin * dt)
end

function OnKeyboardEvent(event)
    if event.mType == 0 and event:GetKeyCode() == 32 then
        direction = -direction
        util.Say("Mover turned round")
    end
end

function OnNotificationReceive(name, payload)
    util.Say("Mover heard " .. name .. ": " .. payload:Get("string"))
    spin = 90
end

function OnStop()
    util.Say("Mover stopped")
end
