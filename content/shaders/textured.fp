// Textured geometry: the texture on unit 0 tinted by the vertex colour.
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
    fragColor = TEXTURE2D(vTexture, fTexCoord) * fColor;
}
