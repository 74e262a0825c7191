// Overlay sprites with GL_EXT_shader_framebuffer_fetch: the destination is read in place.
#extension GL_EXT_shader_framebuffer_fetch : require
precision mediump float;

#ifdef GLES3
#define VARYING in
#define TEXTURE2D texture
inout vec4 fragColor;
#define DESTINATION fragColor
#else
#define VARYING varying
#define TEXTURE2D texture2D
#define fragColor gl_FragColor
#define DESTINATION gl_LastFragData[0]
#endif

uniform sampler2D vTexture;

VARYING vec4 fColor;
VARYING vec2 fTexCoord;

// Overlay of the sprite (blend) over what is already drawn (base): multiply in the dark half,
// screen in the light half. The result is drawn with Normal blending, so the sprite alpha mixes.
vec3 Overlay(vec3 base, vec3 blend)
{
    vec3 dark = 2.0 * base * blend;
    vec3 light = 1.0 - 2.0 * (1.0 - base) * (1.0 - blend);
    return mix(dark, light, step(0.5, base));
}

void main()
{
    vec4 source = TEXTURE2D(vTexture, fTexCoord) * fColor;
    vec3 destination = DESTINATION.rgb;
    fragColor = vec4(Overlay(destination, source.rgb), source.a);
}
