/*
 * Expands two opposite corners into six vertices; the caller provides room for all six.
 */
#include "render/ZVertex.h"

void ZVertex::SetQuad(ZVertex* six, const vec4& color, float x0, float y0, float x1, float y1, float s0,
                      float t0, float s1, float t1)
{
    // The triangles share the edge (x0,y1)-(x1,y0) and wind in opposite directions.
    const float corners[6][4] = {
        {x0, y0, s0, t0}, {x0, y1, s0, t1}, {x1, y0, s1, t0},
        {x0, y1, s0, t1}, {x1, y0, s1, t0}, {x1, y1, s1, t1},
    };
    for (int i = 0; i < 6; ++i)
    {
        six[i].mPosition = vec3(corners[i][0], corners[i][1], 0.0f);
        six[i].mTexCoord = vec2(corners[i][2], corners[i][3]);
        six[i].mColor = color;
    }
}
