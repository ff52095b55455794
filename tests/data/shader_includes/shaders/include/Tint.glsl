// The material colour.
uniform vec4 _Color;
