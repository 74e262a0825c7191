local parent = ZNode2D()
local child = ZNode2D()
parent:AddChild(child)
parent:RemoveChild(child)
child = nil
collectgarbage()
print(parent:GetName(), parent:GetChildrenCount())
