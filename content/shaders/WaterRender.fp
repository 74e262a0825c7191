// Water plane: deep blue in the troughs, lighter on the crests, tinted by the node colour.
precision mediump float;

#ifdef GLES3
#define VARYING in
out vec4 fragColor;
#else
#define VARYING varying
#define fragColor gl_FragColor
#endif

VARYING vec4 fColor;
VARYING float fHeight;

void main()
{
    vec3 deep = vec3(0.05, 0.2, 0.45);
    vec3 crest = vec3(0.6, 0.85, 1.0);
    vec3 colour = mix(deep, crest, clamp(0.5 + fHeight * 8.0, 0.0, 1.0));
    fragColor = vec4(colour, 1.0) * fColor;
}
