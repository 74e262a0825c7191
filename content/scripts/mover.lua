-- Moves its node to and fro above the ground while it bobs up and down (a repeated, eased sequence
-- of two curves that add to the to-and-fro). Space turns it round; a notification it schedules for
-- itself half a second after the start makes it spin. When play stops it goes back to where and how
-- it was placed.
local util = require("scripts/lib/util")

MetaData = { Name = "Mover" }
Properties = {
    speed = Any.new(60.0),
    range = Any.new(240.0),
    homeX = Any.new(0.0),
    homeY = Any.new(0.0),
    bob = Any.new(24.0),
}

local kBobTag = 77

local travelled = 0
local direction = 1
local spin = 0
local placed = nil

function OnAdd()
    NotificationManager_SubscribeComponent(mSelf, "Demo:Ping")
end

-- Half a bob: an eased climb (or fall) by dy, as a curve so that it adds to the to-and-fro.
local function HalfBob(dy)
    local curve = ZBezierActionConfig.new()
    curve.Control1Position = vec3.new(0, dy / 3, 0)
    curve.Control2Position = vec3.new(0, 2 * dy / 3, 0)
    curve.EndPosition = vec3.new(0, dy, 0)
    return ZEaseAction.Create(ZEaseType.EaseInOutSine, ZBezierBy.Create(0.8, curve))
end

function OnStart()
    util.Say(mSelf:GetScriptName() .. " started on " .. mOwner:GetName())
    placed = { position = mOwner:GetPosition(), rotation = mOwner:GetRotation() }
    travelled, direction, spin = 0, 1, 0
    mOwner:SetPositionXY(mOwner:GetPosition().x, Properties.homeY:Get("float"))
    local height = Properties.bob:Get("float")
    local bob = ZRepeatForever.Create(ZSequence.Create(HalfBob(height), HalfBob(-height)))
    bob:SetTag(kBobTag)
    mOwner:StartAction(bob)
    ZUtils_ScheduleOnce(function() NotificationManager_Notify("Demo:Ping", Any.new("spin")) end, 500)
end

function OnUpdate(dt)
    travelled = travelled + direction * Properties.speed:Get("float") * dt
    local range = Properties.range:Get("float")
    local x = Properties.homeX:Get("float") + util.PingPong(travelled, range)
    mOwner:SetPositionXY(x, mOwner:GetPosition().y)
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
    mOwner:StopActionsByTag(kBobTag)
    if placed then
        mOwner:SetPosition(placed.position)
        mOwner:SetRotation(placed.rotation)
        placed = nil
    end
    util.Say("Mover stopped")
end
