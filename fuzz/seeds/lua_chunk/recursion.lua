local function f(n) return f(n + 1) + 1 end
print(pcall(f, 1))
local t = setmetatable({}, {__index = function(t, k) return t[k] end})
print(pcall(function() return t.x end))
