-- The demo's HUD, built and kept up to date by script: a row of hearts that follows the creature's
-- health, a star counter that counts each time the creature reaches the moving star or collects
-- one of the level's small stars, and a
-- "Restart" button on a canvas of its own that loads the level again.
local util = require("scripts/lib/util")

local hud = {}

local kHearts = 3
local kHeartStep = 44
local kReach = 140
local kUpdateMs = 100

local state = nil

local function Child(node, name)
    for _, child in ipairs(ZUtils_GetChilds(node)) do
        if child:GetName() == name then
            return child
        end
    end
    return nil
end

local function Creature(root)
    local node = Child(root, "tavik")
    local component = node and node:GetComponent("Tavik")
    return node, component and CastToType(component, "ZComponentTavik")
end

-- Shown hearts: the share of the health, rounded up, so a scratch still shows a whole heart.
local function ShownHearts(creature)
    if not creature or creature:GetMaxHealth() <= 0 then
        return kHearts
    end
    return math.ceil(kHearts * creature:GetHealth() / creature:GetMaxHealth())
end

local function Update()
    if not state then
        return true
    end
    local shown = ShownHearts(state.creature)
    for i, heart in ipairs(state.hearts) do
        heart:SetVisible(i <= shown)
    end
    if state.creatureNode and state.star then
        local a, b = vec3.new(0, 0, 0), vec3.new(0, 0, 0)
        state.creatureNode:GetWorldPositionR(a)
        state.star:GetWorldPositionR(b)
        local near = vec2.new(a.x - b.x, a.y - b.y):Length() < kReach
        if near and not state.touching then
            state.stars = state.stars + 1
            state.counter:SetText("Stars " .. state.stars)
        end
        state.touching = near
    end
    return false
end

function hud.Build(root)
    local canvas = Child(root, "hud")
    if not canvas then
        return
    end
    state = { hearts = {}, stars = 0, touching = false }
    state.creatureNode, state.creature = Creature(root)
    state.star = Child(root, "star")
    -- The scene's placeholders give way to the script's own row of hearts and counter.
    for _, name in ipairs({ "heart", "lives", "stars" }) do
        ZUtils_SafeDetachNode(Child(canvas, name))
    end
    for i = 1, kHearts do
        local heart = ZUtils_CreateSprite()
        heart:SetName(ZUtils_GetUniqueName("hudHeart"))
        ZUtils_SetSpriteTexture(heart, "sprites/heart.png")
        heart:SetPositionXY(56 + (i - 1) * kHeartStep, -48)
        ZUtils_SafeAttachNode(canvas, heart)
        state.hearts[i] = heart
    end
    state.counter = ZUtils_CreateTextNode("Stars 0")
    state.counter:SetPositionXY(1640, -34)
    state.counter:SetFontSize(36)
    local gold = ZColor.new()
    gold:Set(1, 0.85, 0.15, 1)
    state.counter:SetColor(gold)
    ZUtils_SafeAttachNode(canvas, state.counter)

    -- The restart button sits on a canvas of its own, drawn above the HUD.
    local buttons = ZUtils_CreateCanvas()
    buttons:SetName("buttons")
    buttons:SetCanvasZOrder(1)
    local panel = ZWidget.new()
    panel:SetPosition(vec2.new(1700, -980))
    panel:SetSize(vec2.new(180, 60))
    buttons:AttachChild(panel)
    state.restart = ZUtils_AttachButtonToWidget(panel, "restart", "Restart", function()
        util.Say("restart pressed: loading " .. GetCurrentPath() .. " again")
        LoadScene(GetCurrentPath())
    end)
    state.restart:SetSize(vec2.new(180, 60))
    ZUtils_SafeAttachNode(root, buttons)
    state.buttons = buttons
    state.panel = panel

    Update()
    ZUtils_ScheduleInterval(Update, kUpdateMs)
    util.Say("HUD built: " .. kHearts .. " hearts, a star counter and a restart button")
end

-- A star the creature collected (the HUD canvas's script hears "Demo:StarCollected" and calls this):
-- one more on the counter.
function hud.StarCollected()
    if not state then
        return
    end
    state.stars = state.stars + 1
    state.counter:SetText("Stars " .. state.stars)
    util.Say("HUD: stars " .. state.stars)
end

-- Forgets the HUD: the scheduled update ends at its next run.
function hud.Clear()
    state = nil
end

-- What the HUD shows, for the log and for tests.
function hud.Describe()
    if not state then
        return "no HUD"
    end
    local shown = 0
    for _, heart in ipairs(state.hearts) do
        if heart:IsVisible() then
            shown = shown + 1
        end
    end
    return shown .. " hearts, " .. state.counter:GetText()
end

return hud
