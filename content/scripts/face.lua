-- Turns the creature's face with its body: the creature's node never turns (its drawn ring does),
-- so the sprite that stands in for the ring takes the body's rotation itself.
MetaData = { Name = "Face" }

function OnUpdate(dt)
    local creature = mOwner:GetParent()
    local component = creature and creature:GetComponent("Tavik")
    local tavik = component and CastToType(component, "ZComponentTavik")
    if tavik then
        mOwner:SetRotation(tavik:GetBody():GetRotation())
    end
end
