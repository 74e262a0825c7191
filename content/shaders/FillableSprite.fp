// Fillable sprites. The gradient's red channel orders the texels; the window [minGradient,
// maxGradient] is stretched to 0..1 and a texel is shown once the fill value reaches its place,
// so fill 0 shows nothing and fill 1 shows the whole picture.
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

uniform sampler2D mainTexture;
uniform sampler2D gradientTexture;
uniform float fillValue;
uniform float minGradient;
uniform float maxGradient;

VARYING vec4 fColor;
VARYING vec2 fTexCoord;
VARYING vec2 fGradientCoord;

void main()
{
    vec4 colour = TEXTURE2D(mainTexture, fTexCoord) * fColor;
    float gradient = TEXTURE2D(gradientTexture, fGradientCoord).r;
    float span = max(maxGradient - minGradient, 0.00001);
    float place = clamp((gradient - minGradient) / span, 0.0, 1.0);
    float shown = fillValue > 0.0 && place <= fillValue ? 1.0 : 0.0;
    // Premultiplied or not, a hidden texel adds nothing.
    fragColor = colour * shown;
}
