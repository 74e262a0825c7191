-- The HUD's health bar: while play runs its fill is the share of health the creature has left;
-- play stopping gives it back its own fill.
MetaData = { Name = "HealthBar" }

local authored = nil

local function Bar()
    return CastToType(mOwner, "ZSpriteFillable")
end

function OnStart()
    authored = Bar():GetFillValue()
end

function OnStop()
    if authored then
        Bar():SetFillValue(authored)
        authored = nil
    end
end

local function Creature()
    local root = mOwner:GetRoot()
    local node = root and root:FindNode(root:GetName() .. "/tavik")
    local component = node and node:GetComponent("Tavik")
    return component and CastToType(component, "ZComponentTavik")
end

function OnUpdate(dt)
    local tavik = Creature()
    if tavik then
        Bar():SetFillValue(tavik:GetHealth() / tavik:GetMaxHealth())
    end
end
