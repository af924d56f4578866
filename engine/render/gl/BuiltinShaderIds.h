#pragma once
// Property ids of the values the renderer itself sets for shaders: matrices, camera, time, main
// light and its shadows, ambient and fog, and the blit source. Looked up once; the renderer's own code, main
// thread.

#include "engine/render/assets/Shader.h"

namespace Engine
{

struct BuiltinShaderIds
{
    int ObjectToWorld = Shader::PropertyToID("_ObjectToWorld");
    int WorldToObject = Shader::PropertyToID("_WorldToObject");
    int MatrixV = Shader::PropertyToID("_MatrixV");
    int MatrixP = Shader::PropertyToID("_MatrixP");
    int MatrixVP = Shader::PropertyToID("_MatrixVP");
    int MatrixInvV = Shader::PropertyToID("_MatrixInvV");
    int CameraPosition = Shader::PropertyToID("_WorldSpaceCameraPos");
    int ScreenParams = Shader::PropertyToID("_ScreenParams");
    int ProjectionParams = Shader::PropertyToID("_ProjectionParams");
    int Time = Shader::PropertyToID("_Time");
    int LightDirection = Shader::PropertyToID("_MainLightDirection");
    int LightColor = Shader::PropertyToID("_MainLightColor");
    int Ambient = Shader::PropertyToID("_AmbientColor");
    int FogColor = Shader::PropertyToID("_FogColor");
    int FogParams = Shader::PropertyToID("_FogParams");
    int MainLightShadowmap = Shader::PropertyToID("_MainLightShadowmap");
    int MainLightShadowMatrix = Shader::PropertyToID("_MainLightShadowMatrix");
    int MainLightShadowParams = Shader::PropertyToID("_MainLightShadowParams");
    int MainLightStillShadowmap = Shader::PropertyToID("_MainLightStillShadowmap");
    int MainLightStillShadowMatrix = Shader::PropertyToID("_MainLightStillShadowMatrix");
    int MainLightStillShadowParams = Shader::PropertyToID("_MainLightStillShadowParams");
    // Per draw: 1 when the renderer takes shadows, 0 when it does not.
    int ReceiveShadows = Shader::PropertyToID("_ReceiveShadows");
    int MainTex = Shader::PropertyToID("_MainTex");
    int BlitTexture = Shader::PropertyToID("_BlitTexture");
    int MainTexTexelSize = Shader::PropertyToID("_MainTex_TexelSize");
    // The built-in texture used when a shader names none.
    int White = Shader::PropertyToID("white");

    static const BuiltinShaderIds& Get();
};

} // namespace Engine
