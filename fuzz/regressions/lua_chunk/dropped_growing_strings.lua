local t = {}
for i = 1, 1e9 do t[i] =0string.rep("x", i) end
