-- Small helpers shared by the demo's scripts: require("scripts/lib/util").
local util = {}

-- A line of the demo's own log, so its lines are easy to find in the output.
function util.Say(text)
    print("[demo] " .. text)
end

-- Goes from 0 up to length and back down as t grows.
function util.PingPong(t, length)
    local phase = t % (2 * length)
    if phase > length then
        return 2 * length - phase
    end
    return phase
end

return util
