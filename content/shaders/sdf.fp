// Distance-field text: alpha 0.5 (128) is the glyph's edge, with about one sixteenth of the
// range per pixel; the edge is smoothed over that width.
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
    float distance = TEXTURE2D(vTexture, fTexCoord).a;
    float coverage = smoothstep(0.5 - 1.0 / 16.0, 0.5 + 1.0 / 16.0, distance);
    fragColor = vec4(fColor.rgb, fColor.a * coverage);
}
