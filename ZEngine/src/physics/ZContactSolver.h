// The default contact prepare and solve of the ("Solid", "Solid") group pair: one sequential pass of
// normal and friction impulses with accumulated clamping, then a clamped position correction. Four
// sub-steps per step stand in for iterations; the impulses carried from the previous sub-step are
// applied first (warm start), so the passes add up to converge.
#pragma once

class ZContactHandler;
struct ZContact;

void PrepareContact(ZContact& contact, ZContactHandler& handler);
void SolveContact(ZContact& contact, ZContactHandler& handler);
