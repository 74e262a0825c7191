// Water simulation step on the 128 x 128 state image. Channels: red is carried over unchanged,
// green is the surface height, blue its vertical speed. Each step pulls the height towards the
// mean of its four neighbours and damps the speed a little.
// The sampler is named "texture", which hides GLSL ES 3's texture(); textureLod is used instead.
precision highp float;

#ifdef GLES3
#define VARYING in
#define SAMPLE(s, uv) textureLod(s, uv, 0.0)
out vec4 fragColor;
#else
#define VARYING varying
#define SAMPLE(s, uv) texture2D(s, uv)
#define fragColor gl_FragColor
#endif

uniform sampler2D texture;

VARYING vec2 fTexCoord;

void main()
{
    vec2 dx = vec2(1.0 / 128.0, 0.0);
    vec2 dy = vec2(0.0, 1.0 / 128.0);
    vec4 state = SAMPLE(texture, fTexCoord);
    float neighbours = SAMPLE(texture, fTexCoord + dx).g + SAMPLE(texture, fTexCoord - dx).g +
                       SAMPLE(texture, fTexCoord + dy).g + SAMPLE(texture, fTexCoord - dy).g;
    float speed = (state.b + (neighbours * 0.25 - state.g) * 1.5) * 0.99;
    fragColor = vec4(state.r, state.g + speed, speed, 1.0);
}
