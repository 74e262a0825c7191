-- The game's first script: it runs once, in the globals, while the script API is registered.
-- Its top level sees only what is registered by then; the functions it defines run later.
local util = require("scripts/lib/util")
local hud = require("scripts/lib/hud")

DemoUtil = util
util.Say("root.lua loaded on platform " .. gPlatform:GetPlatformType())

-- The editor's own camera looks down on the whole level; play uses the level's camera "camera"
-- ("CameraName" in gameConfig.json).
local editorCamera = GetActiveCamera()
if editorCamera then
    editorCamera:SetPosition(vec3.new(960, 540, 460))
end

-- The game manager: play starts it with the level's root, stopping play stops it and then clears
-- what the game keeps between levels. It counts the runs in a small file in the writable folder,
-- says where the creature starts, turns to the level's camera and builds the HUD
-- (scripts/lib/hud.lua).
local runsFile = "demo_runs.txt"
-- The level's own camera, as "CameraName" in gameConfig.json: a level loaded again brings a new one.
local levelCamera = "camera"

local function SayWhereTheCreatureStarts(root)
    local creature = root:FindNode(root:GetName() .. "/tavik")
    if not creature then
        return
    end
    local p = creature:GetWorldPosition()
    util.Say(string.format("creature starts at %.0f, %.0f", p.x, p.y))
    -- Playing without the editor, the level is seen through its own camera.
    if not IsEditorMode() then
        SetActiveCamera(levelCamera)
    end
end

function StartGameManager(root)
    local runs = tonumber(ZUtils_ReadContent(runsFile) or "0") or 0
    runs = runs + 1
    ZUtils_WriteContent(runsFile, tostring(runs))
    util.Say("game manager started on " .. root:GetName() .. ", run " .. ZUtils_ReadContent(runsFile))
    SayWhereTheCreatureStarts(root)
    hud.Build(root)
end

function StopGameManager(root)
    util.Say("game manager stopped on " .. root:GetName())
end

function ClearGlobalStates()
    hud.Clear()
    util.Say("global states cleared")
end

-- What the HUD shows ("3 hearts, Stars 0").
function DescribeHud()
    return hud.Describe()
end
