/* A stand-in sound library that exports every entry point the binding looks up except
 * alGetSourcei. The binding must stop at the missing one, so none of these is ever called;
 * they do nothing. */
#include <AL/al.h>
#include <AL/alc.h>

/* The cast to void counts as a use, which keeps compilers from warning about parameters the empty
   bodies ignore. */
#define UNUSED(x) (void)(x)

/* The file is C, so the functions are exported under their plain names, which a lookup by string
   needs. The definitions must agree with the prototypes in the OpenAL headers, or they do not
   compile. */
void alGenBuffers(ALsizei n, ALuint* buffers) { UNUSED(n); UNUSED(buffers); }
void alBufferData(ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei freq) {
  UNUSED(buffer); UNUSED(format); UNUSED(data); UNUSED(size); UNUSED(freq);
}
void alGenSources(ALsizei n, ALuint* sources) { UNUSED(n); UNUSED(sources); }
void alSourcei(ALuint source, ALenum param, ALint value) { UNUSED(source); UNUSED(param); UNUSED(value); }
void alSourcePlay(ALuint source) { UNUSED(source); }
ALenum alGetError(void) { return AL_NO_ERROR; }
void alSource3f(ALuint source, ALenum param, ALfloat v1, ALfloat v2, ALfloat v3) {
  UNUSED(source); UNUSED(param); UNUSED(v1); UNUSED(v2); UNUSED(v3);
}
void alSourcef(ALuint source, ALenum param, ALfloat value) { UNUSED(source); UNUSED(param); UNUSED(value); }
void alDeleteBuffers(ALsizei n, const ALuint* buffers) { UNUSED(n); UNUSED(buffers); }
void alDeleteSources(ALsizei n, const ALuint* sources) { UNUSED(n); UNUSED(sources); }
void alListener3f(ALenum param, ALfloat v1, ALfloat v2, ALfloat v3) {
  UNUSED(param); UNUSED(v1); UNUSED(v2); UNUSED(v3);
}
void alListenerfv(ALenum param, const ALfloat* values) { UNUSED(param); UNUSED(values); }
/* Null is OpenAL's answer when no device can be opened. */
ALCdevice* alcOpenDevice(const ALCchar* name) { UNUSED(name); return 0; }
ALCboolean alcCloseDevice(ALCdevice* device) { UNUSED(device); return ALC_FALSE; }
/* Null again means failure, in keeping with the device that cannot be opened above. */
ALCcontext* alcCreateContext(ALCdevice* device, const ALCint* attributes) {
  UNUSED(device); UNUSED(attributes); return 0;
}
/* ALC_FALSE says that no context was made current, which fits a library that never creates one. */
ALCboolean alcMakeContextCurrent(ALCcontext* context) { UNUSED(context); return ALC_FALSE; }
void alcDestroyContext(ALCcontext* context) { UNUSED(context); }
