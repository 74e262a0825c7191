-- The demo's HUD, built and kept up to date by script when play starts: a row of hearts that follows
-- the creature's health, a star counter that counts each time the creature reaches the moving star
-- or collects one of the level's small stars. The level's HUD canvas "hud" stays hidden outside
-- play, so that clicks in the editor reach the level under it. What the HUD makes carries the tag
-- the editor removes when play stops; what it hides or shows of the level it puts back then.
local util = require("scripts/lib/util")

local hud = {}

-- Nodes with this tag leave the level when play stops.
local kRuntimeTag = 1000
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
    state = { hearts = {}, stars = 0, touching = false, canvas = canvas, placeholders = {} }
    state.creatureNode, state.creature = Creature(root)
    state.star = Child(root, "star")
    canvas:SetVisible(true)
    -- The scene's placeholders give way to the script's own row of hearts and counter.
    for _, name in ipairs({ "heart", "lives", "stars" }) do
        local placeholder = Child(canvas, name)
        if placeholder and placeholder:IsVisible() then
            placeholder:SetVisible(false)
            table.insert(state.placeholders, placeholder)
        end
    end
    for i = 1, kHearts do
        local heart = ZUtils_CreateSprite()
        heart:SetTag(kRuntimeTag)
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

    Update()
    ZUtils_ScheduleInterval(Update, kUpdateMs)
    util.Say("HUD built: " .. kHearts .. " hearts and a star counter")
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

-- Forgets the HUD and gives the level back its own: the canvas hidden again, the placeholders
-- shown (the nodes the HUD made are gone with play). The scheduled update ends at its next run.
function hud.Clear()
    if state then
        for _, placeholder in ipairs(state.placeholders) do
            placeholder:SetVisible(true)
        end
        state.canvas:SetVisible(false)
    end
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
