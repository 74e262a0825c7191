// The editor's tool set: every tool class registered with the type registry, and the tools made
// and registered with a tool manager under their names ("Selection", "Translation", ...).
#pragma once

class ZToolManager;

// Adds one tool under each name not taken yet.
void RegisterEditorTools(ZToolManager* manager);
