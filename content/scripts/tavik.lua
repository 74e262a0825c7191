-- Colours the creature: its component makes its node black when it is added, and the renderer draws
-- the body and hair in the node's colour.
MetaData = { Name = "TavikColour" }

local function Colour()
    mOwner:SetColor(ZColor.new(0.3, 0.7, 0.25, 1.0))
end

function OnAdd()
    Colour()
end

function OnStart()
    Colour()
end
