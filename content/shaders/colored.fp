// Untextured geometry: the vertex colour.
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

VARYING vec4 fColor;

void main()
{
    fragColor = fColor;
}
