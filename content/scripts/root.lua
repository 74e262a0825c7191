-- The game's first script: it runs once, in the globals, while the script API is registered.
-- Its top level sees only what is registered by then; the functions it defines run later.
local util = require("scripts/lib/util")

DemoUtil = util
util.Say("root.lua loaded on platform " .. gPlatform:GetPlatformType())

-- The editor's own camera looks down on the whole level; play uses the level's camera "camera"
-- ("CameraName" in gameConfig.json).
local editorCamera = GetActiveCamera()
if editorCamera then
    editorCamera:SetPosition(vec3.new(960, 540, 460))
end
