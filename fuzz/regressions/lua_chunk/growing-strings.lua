local t = {}
for i=  2, 1e9 do  string.rep("h", i) end
