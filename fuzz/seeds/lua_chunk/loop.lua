while true do local a = {} end
