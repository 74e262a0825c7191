-- The pond: its node holds only the place and the size; when play starts the water is made over it,
-- a translucent blue quad that swells and settles for ever (an eased rise and fall). The quad carries
-- the tag of what play makes, so that stopping play in the editor takes it away again and a level
-- saved from the editor holds the plain node alone.
MetaData = { Name = "Water" }
Properties = {
    swell = Any.new(6.0),
}

local kMadeDuringPlay = 1000

local function Swell(dy)
    return ZEaseAction.Create(ZEaseType.EaseInOutSine, ZMoveBy.Create(1.5, vec3.new(0, dy, 0)))
end

function OnStart()
    local render = ZUtils_FillNodeWithQuad(mOwner, vec3.new(0.2, 0.5, 0.9), 0.7)
    local surface = render:GetOwner()
    surface:SetName("surface")
    surface:SetTag(kMadeDuringPlay)
    local height = Properties.swell:Get("float")
    surface:StartAction(ZRepeatForever.Create(ZSequence.Create(Swell(height), Swell(-height))))
end
