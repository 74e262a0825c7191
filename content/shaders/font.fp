// Glyph quads: the glyph texture holds coverage in its alpha channel only.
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
    fragColor = vec4(fColor.rgb, fColor.a * TEXTURE2D(vTexture, fTexCoord).a);
}
