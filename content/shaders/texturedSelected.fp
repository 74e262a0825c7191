// Selected sprites in the editor: the textured look brightened towards a highlight colour.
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
    vec3 highlight = vec3(1.0, 0.85, 0.3);
    fragColor = vec4(mix(colour.rgb, highlight, 0.35), colour.a);
}
