#include "physics/ZPhysicsWorld.h"

#include "render/ZRender.h"

void ZPhysicsWorld::DrawDebug()
{
    gRender.ResetMatrix(ZMatrixType::Model);
    // The world holds no bodies or joints until the physics subsystem adds them.
}
