// Depth pre-pass of opaque sprites: only texels that are nearly opaque are kept, so that the
// translucent edges of a sprite do not hide what lies behind it.
precision mediump float;

#ifdef GLES3
#define VARYING in
#define TEXTURE2D texture
out vec4 fragColor;
#else
#define VARYING varying
#define TEXTURE2D texture2D
#define fragColor gl_FragColor
#endif

uniform sampler2D vTexture;

VARYING vec4 fColor;
VARYING vec2 fTexCoord;

void main()
{
    vec4 colour = TEXTURE2D(vTexture, fTexCoord) * fColor;
    if (colour.a < 0.98)
        discard;
    fragColor = colour;
}
