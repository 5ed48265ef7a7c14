// pipehelper: skeleton.
int main()
{
    return 0;
}
