-- The HUD's health bar: its fill is the share of health the creature has left.
MetaData = { Name = "HealthBar" }

local function Creature()
    local root = mOwner:GetRoot()
    local node = root and root:FindNode(root:GetName() .. "/tavik")
    local component = node and node:GetComponent("Tavik")
    return component and CastToType(component, "ZComponentTavik")
end

function OnUpdate(dt)
    local tavik = Creature()
    if tavik then
        CastToType(mOwner, "ZSpriteFillable"):SetFillValue(tavik:GetHealth() / tavik:GetMaxHealth())
    end
end
