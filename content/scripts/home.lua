-- The creature's home, the blue zone it starts in. A collision trigger on this zone and one on the
-- creature's sensor call OnCollision here when the creature comes in ("Begin") and goes out
-- ("End"). While the creature is at home the zone is lit and heals it. Play stopping gives it back
-- its own colour.
local util = require("scripts/lib/util")

MetaData = { Name = "Home" }
Properties = {
    healPerSecond = Any.new(25.0),
}

local function Color(r, g, b, a)
    local c = ZColor.new()
    c.r, c.g, c.b, c.a = r, g, b, a
    return c
end

local kIdle = Color(0.3, 0.6, 1.0, 0.3)
local kLit = Color(0.4, 1.0, 0.5, 0.5)

local guest = nil
local authored = nil

function OnStart()
    guest = nil
    authored = mOwner:GetColor()
    mOwner:SetColor(kIdle)
end

function OnCollision(state, other)
    util.Say("Home: " .. state .. " " .. other:GetName())
    if state == "Begin" then
        guest = other:GetParent()
        mOwner:SetColor(kLit)
    else
        guest = nil
        mOwner:SetColor(kIdle)
    end
end

function OnUpdate(dt)
    local component = guest and guest:GetComponent("Tavik")
    local tavik = component and CastToType(component, "ZComponentTavik")
    if tavik then
        tavik:Heal(Properties.healPerSecond:Get("float") * dt)
    end
end

function OnStop()
    guest = nil
    if authored then
        mOwner:SetColor(authored)
        authored = nil
    end
end
