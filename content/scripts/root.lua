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
-- what the game keeps between levels. It counts the runs in a small file in the writable folder and
-- builds the HUD (scripts/lib/hud.lua).
local runsFile = "demo_runs.txt"

function StartGameManager(root)
    local runs = tonumber(ZUtils_ReadContent(runsFile) or "0") or 0
    runs = runs + 1
    ZUtils_WriteContent(runsFile, tostring(runs))
    util.Say("game manager started on " .. root:GetName() .. ", run " .. ZUtils_ReadContent(runsFile))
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
