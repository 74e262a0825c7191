-- Colours the creature: its component makes its node black when it is added, and the renderer draws
-- the body and hair in the node's colour.
MetaData = { Name = "TavikColour" }

local function Colour()
    local colour = ZColor.new()
    colour:Set(0.3, 0.7, 0.25, 1.0)
    mOwner:SetColor(colour)
end

function OnAdd()
    Colour()
end

function OnStart()
    Colour()
end
